// nlohmann's SAX interface: the full dictionary as a document would take
// several times the memory of its text, all of it freed again right after.
#include "lookup/record_reader.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>

#include "lookup/dictionary.hpp"

namespace lexivane::lookup {
namespace {

using json = nlohmann::json;

// Turns the parser's events into one callback per record, keeping only the current record's wanted
// values. Array and object events move depth_ from the document to the array to a record. A key
// picks the slot in fields_ that the next value fills, and end_object hands the slots over.
// Containers inside unwanted members only raise and lower skipping_, and while it is above zero
// nothing else changes. Handlers return true, so reading ends early only by an exception.
class RecordHandler {
 public:
  RecordHandler(std::string_view file, std::span<const std::string_view> members,
                const std::function<void(std::size_t, RecordFields)>& on_record)
      : file_(file), members_(members), on_record_(on_record), fields_(members.size()) {}

  // Null counts as the right type and leaves the slot empty, as if the member were absent. Other
  // non-string scalars throw when the member is wanted.
  bool null() { return value(std::nullopt, false); }
  bool boolean(bool) { return value(std::nullopt, true); }
  bool number_integer(json::number_integer_t) { return value(std::nullopt, true); }
  bool number_unsigned(json::number_unsigned_t) { return value(std::nullopt, true); }
  bool number_float(json::number_float_t, const json::string_t&) {
    return value(std::nullopt, true);
  }
  bool binary(json::binary_t&) { return value(std::nullopt, true); }
  bool string(json::string_t& text) { return value(std::move(text), false); }

  bool start_object(std::size_t) {
    if (skipping_ > 0 || depth_ == 2) return open_nested();
    if (depth_ == 0) fail_shape();
    depth_ = 2;
    // The slots are reused from record to record, so without the reset an absent member would show
    // the previous record's value.
    for (auto& field : fields_) field.reset();
    member_ = npos;
    return true;
  }
  bool key(json::string_t& name) {
    if (skipping_ > 0) return true;
    member_ = npos;
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (members_[i] == name) member_ = i;
    }
    return true;
  }
  bool end_object() {
    if (skipping_ > 0) return close_nested();
    // The span points into fields_, which the next record overwrites, so the callback must copy
    // what it keeps.
    on_record_(index_++, fields_);
    depth_ = 1;
    return true;
  }
  bool start_array(std::size_t) {
    if (skipping_ > 0 || depth_ == 2) return open_nested();
    if (depth_ == 1) fail_not_object();
    depth_ = 1;
    return true;
  }
  bool end_array() {
    if (skipping_ > 0) return close_nested();
    depth_ = 0;
    return true;
  }
  // Throwing here is why read_records can ignore the result of sax_parse.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    throw DataError(std::string(file_) + ": not valid JSON");
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // A scalar at the current place: a member's value, a record or the document.
  bool value(std::optional<std::string> text, bool wrong_type) {
    if (skipping_ > 0) return true;
    if (depth_ == 0) fail_shape();
    if (depth_ == 1) fail_not_object();
    if (member_ != npos) {
      if (wrong_type) fail_member();
      // A name repeated within a record overwrites its slot, so the last value counts, even a
      // null.
      fields_[member_] = std::move(text);
    }
    return true;
  }
  // An object or array as a member's value: skipped unless it is a wanted member.
  bool open_nested() {
    // Only the outermost container can belong to a wanted member. For an unwanted member holding
    // {"y": [1]}, skipping_ goes 1, 2, 1, 0.
    if (skipping_ == 0 && member_ != npos) fail_member();
    ++skipping_;
    return true;
  }
  bool close_nested() {
    --skipping_;
    return true;
  }
  [[noreturn]] void fail_shape() const {
    throw DataError(std::string(file_) + ": not an array of records");
  }
  [[noreturn]] void fail_not_object() const {
    throw DataError(std::string(file_) + ": record " + std::to_string(index_) +
                    " is not an object");
  }
  [[noreturn]] void fail_member() const {
    throw DataError(std::string(file_) + ": record " + std::to_string(index_) + ": \"" +
                    std::string(members_[member_]) + "\" is not a string");
  }

  std::string_view file_;
  std::span<const std::string_view> members_;
  const std::function<void(std::size_t, RecordFields)>& on_record_;
  std::vector<std::optional<std::string>> fields_;
  int depth_ = 0;  // 0 the document, 1 the array, 2 a record
  int skipping_ = 0;
  std::size_t member_ = npos;
  // Counts from zero, and is also the record number in error messages.
  std::size_t index_ = 0;
};

}  // namespace

void read_records(std::string_view json_text, std::string_view file,
                  std::span<const std::string_view> members,
                  const std::function<void(std::size_t, RecordFields)>& on_record) {
  RecordHandler handler(file, members, on_record);
  json::sax_parse(json_text.begin(), json_text.end(), &handler);
}

}  // namespace lexivane::lookup
