// Paths, files, folders and outside programs. Paths use "/"; a backslash in
// a stored path is read as "/".
#pragma once

#include <string>
#include <vector>

// Joins the parts with one "/" between neighbours; empty parts add nothing.
std::string BuildNewPath(const std::vector<std::string>& Parts);
// BuildNewPath after reading every "\" as "/"; a last part that is a bare
// extension (".xml") joins the name before it, as does a last part after a
// name that ends with "." ("text." + "xml"). Hidden folders (".git") and
// ".." segments always stay parts of their own.
std::string MkPath(const std::vector<std::string>& Parts);
// The folder part of Path without its trailing separator.
std::string ExtractFileDirectory_(const std::string& Path);
// True when a folder of that name exists.
bool DE_(const std::string& Path);
