// The identifier character table behind CreateIDString_.
#pragma once

namespace gs {

// The ASCII text that stands for c in an identifier, or nullptr when c is
// not in the table.
const char* IdCharText(char16_t c);

}  // namespace gs
