// The general list-item object carried by string lists and list boxes.
#pragma once

#include <cstdint>
#include <string>

// Root of objects that string lists may carry; only tListItem is ever
// freed by DestroyStringList.
class TObject {
 public:
  virtual ~TObject() = default;
};

namespace gs {
class XmlNode;
}

class tListItem : public TObject {
 public:
  std::string S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11, S12, S13, S14, S15, S16, S17, S18, S19;
  std::string U1;
  int32_t I1 = -1, I2 = -1, I3 = -1, I4 = -1, I5 = -1, I6 = -1, I7 = -1, I8 = -1, I9 = -1, I10 = -1;
  // A document node for users that keep one; never owned by the item.
  const void* DomNode = nullptr;

  tListItem() = default;
  tListItem(const std::string& s1, const std::string& s2, const std::string& s3);
  tListItem(const std::string& s1, const std::string& s2, const std::string& s3, int32_t i1, int32_t i2);
  explicit tListItem(int32_t i1);
  tListItem(const std::string& s1, const std::string& s2, const std::string& s3, int32_t i1, int32_t i2,
            int32_t i3, int32_t i4, int32_t i5);
  tListItem(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4,
            const std::string& s5, int32_t i1, int32_t i2, int32_t i3, int32_t i4, int32_t i5);
  // Copy: strings, U1 and integers; the node reference stays empty.
  explicit tListItem(const tListItem* tso);

  // Empties S1..S19 and sets I1..I10 to -1; U1 and DomNode stay.
  void InitAll();
};
