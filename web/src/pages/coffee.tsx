// Route "/coffee": one line of text and nothing that responds to input.
export default function CoffeePage() {
  return <p class="text-sm">Made With ❤️ in Kawthoolei.</p>;
}
