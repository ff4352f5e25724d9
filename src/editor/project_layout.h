// The two folder layouts of a new project folder, the files of the
// program's templates folder that a new project receives, and the renaming
// of folder names in a new document and its HTML stylesheet for the
// numbered layout.
#pragma once

#include <string>

namespace gs {

// A project's sub-folders by their role.
struct ProjectLayout {
  const char* html;
  const char* texts;  // holds the new document
  const char* css;
  const char* scripts;
  const char* images;
  const char* stylesheets;
};

// html, texts, css, js, images, xsl.
extern const ProjectLayout KTraditionalLayout;
// The numbered ("QORVEN") layout: 106_html, 102_derived_tei, 650_css,
// 083_scripts_js, 601_imgs_raster, 082_scripts_xsl.
extern const ProjectLayout KNumberedLayout;

// Copies from the program's templates folder.
inline constexpr const char* KProjectCssFile = "basic__001.css";
inline constexpr const char* KProjectScriptFile = "jsfuncs.js";
inline constexpr const char* KProjectStylesheetFiles[] = {"createdoc.xsl", "extract_heads.xsl",
                                                           "tei_2_html__simple_text.xsl"};
// The stylesheet that becomes the window's stylesheet (the last above).
inline constexpr const char* KProjectHtmlStylesheet = "tei_2_html__simple_text.xsl";
// The new document's name in the documents folder.
inline constexpr const char* KProjectDocumentName = "template.xml";

// A new document's text for the numbered layout: a stylesheet path
// "../xsl/" right after a double quote points into 082_scripts_xsl, and
// the texts and html folders, written "\texts\" or "/texts/" and "\html\"
// or "/html/", become 102_derived_tei and 106_html. Case-sensitive, every
// occurrence, the quote kept.
std::string RenameFoldersForNumberedLayout(const std::string& Text);
// The HTML stylesheet's links into the CSS folder ("/css/") for the
// numbered layout ("/650_css/").
std::string RenameCssFolderForNumberedLayout(const std::string& Stylesheet);

}  // namespace gs
