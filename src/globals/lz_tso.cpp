/*
 * The constructors fill the fields in order, each longer one delegating to the next shorter and
 * then setting the rest. Fields that no argument reaches keep their member defaults: empty strings
 * and -1.
 */
#include "lz_tso.h"

tListItem::tListItem(const std::string& s1, const std::string& s2, const std::string& s3) {
  S1 = s1;
  S2 = s2;
  S3 = s3;
}

tListItem::tListItem(const std::string& s1, const std::string& s2, const std::string& s3, int32_t i1, int32_t i2)
    : tListItem(s1, s2, s3) {
  I1 = i1;
  I2 = i2;
}

// Only I1 is set; I2 to I10 stay -1 and every string stays empty.
tListItem::tListItem(int32_t i1) { I1 = i1; }

tListItem::tListItem(const std::string& s1, const std::string& s2, const std::string& s3, int32_t i1, int32_t i2,
                     int32_t i3, int32_t i4, int32_t i5)
    : tListItem(s1, s2, s3, i1, i2) {
  I3 = i3;
  I4 = i4;
  I5 = i5;
}

tListItem::tListItem(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4,
                     const std::string& s5, int32_t i1, int32_t i2, int32_t i3, int32_t i4, int32_t i5)
    : tListItem(s1, s2, s3, i1, i2, i3, i4, i5) {
  S4 = s4;
  S5 = s5;
}

tListItem::tListItem(const tListItem* tso) {
  // A null source leaves a default item: empty strings and all integers -1.
  if (!tso) return;
  // Each string, U1 and each integer are copied one by one; DomNode is left out, so a copy never
  // shares the source's node reference.
  S1 = tso->S1; S2 = tso->S2; S3 = tso->S3; S4 = tso->S4; S5 = tso->S5;
  S6 = tso->S6; S7 = tso->S7; S8 = tso->S8; S9 = tso->S9; S10 = tso->S10;
  S11 = tso->S11; S12 = tso->S12; S13 = tso->S13; S14 = tso->S14; S15 = tso->S15;
  S16 = tso->S16; S17 = tso->S17; S18 = tso->S18; S19 = tso->S19;
  U1 = tso->U1;
  I1 = tso->I1; I2 = tso->I2; I3 = tso->I3; I4 = tso->I4; I5 = tso->I5;
  I6 = tso->I6; I7 = tso->I7; I8 = tso->I8; I9 = tso->I9; I10 = tso->I10;
}

void tListItem::InitAll() {
  for (std::string* s : {&S1, &S2, &S3, &S4, &S5, &S6, &S7, &S8, &S9, &S10, &S11, &S12, &S13, &S14, &S15, &S16,
                         &S17, &S18, &S19})
    s->clear();
  // -1 is the same value the member initializers give, so after InitAll the integers read as they
  // do in a new item.
  for (int32_t* i : {&I1, &I2, &I3, &I4, &I5, &I6, &I7, &I8, &I9, &I10}) *i = -1;
}
