// Injected into the floor window when it shows the page build: the field takes
// the focus once the view has drawn it, as Lexivane's is given it through
// WebDriver.
const focusField = setInterval(() => {
  const input = document.querySelector('input');
  if (input) {
    input.focus();
    clearInterval(focusField);
  }
}, 50);
