/*
 * Holds the two folder layouts and rewrites folder names in a new document's text and its HTML
 * stylesheet, from the traditional names to the numbered ones, by plain replacement of every
 * occurrence.
 */
#include "project_layout.h"

#include "lz_strings.h"

namespace gs {

const ProjectLayout KTraditionalLayout = {"html", "texts", "css", "js", "images", "xsl"};
const ProjectLayout KNumberedLayout = {"106_html",       "102_derived_tei", "650_css",
                                       "083_scripts_js", "601_imgs_raster", "082_scripts_xsl"};

std::string RenameFoldersForNumberedLayout(const std::string& Text) {
  std::string text = R_("\"../xsl/", "\"../082_scripts_xsl/", Text);
  // Templates written on either system: both separators.
  for (const char* separator : {"\\", "/"}) {
    const std::string s = separator;
    // A name needs a separator on both sides, so "htmlfiles" stays as it is.
    text = R_(s + "texts" + s, s + "102_derived_tei" + s, text);
    text = R_(s + "html" + s, s + "106_html" + s, text);
  }
  return text;
}

std::string RenameCssFolderForNumberedLayout(const std::string& Stylesheet) {
  return R_("/css/", "/650_css/", Stylesheet);
}

}  // namespace gs
