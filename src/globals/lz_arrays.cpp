/*
 * Array helpers: the adders copy the array and append to the copy, leaving the argument unchanged;
 * SISA searches linearly.
 */
#include "lz_arrays.h"

#include <algorithm>

TStringArray AddStr2StrArr(const std::string& S, const TStringArray& Ar) {
  TStringArray out = Ar;
  out.push_back(S);
  return out;
}

TIntArray AddInt2IntArr(int32_t I, const TIntArray& Ar) {
  TIntArray out = Ar;
  out.push_back(I);
  return out;
}

bool SISA(const std::string& S, const TStringArray& SA) { return std::find(SA.begin(), SA.end(), S) != SA.end(); }
