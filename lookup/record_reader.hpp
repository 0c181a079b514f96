// Streams a JSON array of flat records (objects of string members) without
// building a document: each record reaches the callback as the string values
// of the wanted members, nothing for a member that is absent or null. Other
// members are skipped whatever they hold. Throws DataError naming the file,
// and the record and member at fault.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexivane::lookup {

using RecordFields = std::span<const std::optional<std::string>>;

void read_records(std::string_view json, std::string_view file,
                  std::span<const std::string_view> members,
                  const std::function<void(std::size_t index, RecordFields fields)>& on_record);

}  // namespace lexivane::lookup
