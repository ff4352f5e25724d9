// Routines on the growable string and integer arrays.
#pragma once

#include "lz_types.h"

TStringArray AddStr2StrArr(const std::string& S, const TStringArray& Ar);
TIntArray AddInt2IntArr(int32_t I, const TIntArray& Ar);
// True when one element of SA equals S exactly.
bool SISA(const std::string& S, const TStringArray& SA);
