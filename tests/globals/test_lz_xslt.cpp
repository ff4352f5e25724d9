#include <gtest/gtest.h>

#include "lz_xslt.h"

TEST(IndentXml, IndentsByNesting) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<a>\n<b>x</b>\n<c>\n<d/>\n</c>\n</a>", "<a>\r\n   <b>x</b>\r\n   <c>\r\n      <d/>\r\n   </c>\r\n</a>\r\n"},
      // Blank lines become empty; lines are trimmed of blanks and tabs.
      {"<a>\r\n   \r\n\t<b>\r\n  </b></a>", "<a>\r\n\r\n   <b>\r\n   </b></a>\r\n"},
      // A line that opens two elements raises the next line by two levels.
      {"<a><b>\rx\r</b>\r</a>", "<a><b>\r\n      x\r\n   </b>\r\n</a>\r\n"},
      // More end tags than open elements: nothing to pop, no indentation.
      {"</x>\n</y>\n<z>\ny", "</x>\r\n</y>\r\n<z>\r\n   y\r\n"},
      // Comments, processing instructions and empty tags open nothing, and
      // markup inside a comment is not counted.
      {"<?pi x?>\n<!-- <a> -->\n<e/>\nz", "<?pi x?>\r\n<!-- <a> -->\r\n<e/>\r\nz\r\n"},
      {"<a><b/></a>", "<a><b/></a>\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IndentXML(c.in), c.out) << c.in;
}
