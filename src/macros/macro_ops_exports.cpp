// Exports and place data: EXMARaLDA transcriptions from TEI tables, map
// markers from feature-value observations, geo tags of reference-manager
// notes, facsimile skeletons and one file per dictionary entry.
#include <QString>
#include <QUrl>
#include <algorithm>
#include <map>
#include <set>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_geo.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

// Case-folded key, so map lookups ignore case: "Tone" and "tone" land on one key.
QString caseKey(const std::string& s) { return QString::fromStdString(s).toCaseFolded(); }

// ---------------------------------------------------------------- EXMARaLDA

std::string readTemplate(MacroEngine& engine, const std::string& path) {
  std::string text, error;
  DocumentFormat format;
  // A missing or unreadable template is logged and comes back as an empty string, which callers
  // treat as no template.
  if (!FileExists_(path) || !ReadDocumentText(path, true, text, format, error)) {
    engine.LogFor("template not found: " + path);
    return {};
  }
  return text;
}

// Builds an EXMARaLDA timeline and events from a TEI table, where cell 1 of a row is a time in
// minutes and seconds and cell 2 the event text, then fills the {tlis}, {events} and {wavPath}
// placeholders of the template. Argument 0 is the source, 1 the target and 2 the audio path.
void Table2Exb(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  // An empty or unreadable source writes nothing.
  if (source.failed || NotStrExists(source.text)) return;
  const XmlDocument doc = engine.ParseSource(source.text, false);
  if (!doc) return;
  std::string tlis, events;
  const XmlNodeList rows = doc.selectNodes("//tei:row");
  for (int i = 0; i < rows.length(); ++i) {
    const XmlNode row = rows.item(i);
    // Colons become dots, so "3:25" and "3.25" both split at the dot.
    const std::string time = R_(":", ".", X_SelectSingleNode(row, "tei:cell[1]", KTxt));
    const size_t dot = time.find('.');
    const int64_t minutes = STI(TrimBlanks(time.substr(0, dot)));
    // A time without a dot gets seconds -1, which the check below treats as unreadable.
    const int64_t seconds = dot == std::string::npos ? -1 : STI(TrimBlanks(time.substr(dot + 1)));
    const std::string n = Int2Str(i);
    // An unreadable time still gets its point, only without a time attribute, so the event
    // numbering stays intact.
    if (minutes < 0 || seconds < 0) {
      engine.LogFor("row " + Int2Str(i + 1) + ": the time \"" + time + "\" cannot be read; T" + n + " has no time");
      tlis += "\r\n<tli id=\"T" + n + "\"/>";
    } else {
      // "3:25" gives 3 * 60 + 25 = 205 and is written as "205.0".
      tlis += "\r\n<tli id=\"T" + n + "\" time=\"" + Int2Str(minutes * 60 + seconds) + ".0\"/>";
    }
    // Event i runs from point T<i> to T<i+1>, so n rows need n+1 points. The last point is added
    // after the loop, and the cell text is escaped for XML.
    events += "\r\n<event id=\"id_" + n + "\" start=\"T" + n + "\" end=\"T" + Int2Str(i + 1) +
              "\"><ud-information attribute-name=\"id\">id_" + n + "</ud-information>" +
              MakeXmlSafe(X_SelectSingleNode(row, "tei:cell[2]", KTxt)) + "</event>";
  }
  // The point the last event ends at.
  if (rows.length() > 0) tlis += "\r\n<tli id=\"T" + Int2Str(rows.length()) + "\"/>";
  // The template is read only after the whole table has been turned into strings, and a missing
  // template writes nothing.
  const std::string templ = readTemplate(engine, MakeApplicationPath({"templates", "exmaralda_template.exb"}));
  if (templ.empty()) return;
  std::string result = R_("{tlis}", tlis, templ);
  result = R_("{events}", events, result);
  result = R_("{wavPath}", MakeXmlAttributeSafe(a[2]), result);
  // The source's file name goes along with the result to the target in argument 1.
  Res2Target(engine, result, a[1], std::string(), source.fileName);
}

// ---------------------------------------------------------------- map shapes

const char* const kTypeColours[] = {"#ff7860", "#92e294", "#4a8fc9", "#c94aae", "#c7c94a", "#c96d4a",
                                    "#9a1e79", "#1e9a94", "#156823", "#db350f", "#dbcb0f", "#2e0fdb"};

// The colour of the value at Position of the sorted value list; empty from
// position 12 on.
std::string GetTypeColor(size_t Position) {
  // The array holds 12 colours, so positions 0 to 11 have one.
  return Position < std::size(kTypeColours) ? kTypeColours[Position] : std::string();
}

std::string languageDescriptionNamespace() {
  const std::string configured = GetConfVal("frMacros.LanguageDescriptionNamespace");
  // A configured namespace wins, and an empty setting falls back to the built-in constant.
  return StrExists(configured) ? configured : std::string(KLanguageDescriptionNamespace);
}

// Reads place coordinates from the TEI geo file in argument 3, then the feature-value observations
// of the source in argument 0, and hands the host one marker line per observation: latitude,
// longitude and colour. A non-empty argument 4 keeps only observations whose value has exactly
// that spelling.
void PutShapesOnMap(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string geoFile = ScriptPath(a[3]), &featureType = a[4];
  if (!FileExists_(geoFile)) {
    engine.LogFor("geo file not found: " + geoFile);
    return;
  }
  const XmlDocument places = X_CreateDoc_FN(geoFile);
  // The tei prefix must be bound before the selections below can match.
  places.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  if (!X_IsLoaded(places)) {
    engine.LogFor(geoFile + ": not well-formed: " + TrimBlanks(places.parseError().reason));
    return;
  }
  // Coordinates by place identifier, read once.
  std::map<std::string, std::string> coordinates;
  // For places with duplicate ids, try_emplace keeps the first. Only the geo element whose decls
  // is "#dd" gives the coordinate text.
  for (const XmlNode& place : places.selectNodes("//tei:place[@type=\"geo\"][@xml:id]"))
    coordinates.try_emplace(X_SelectAttribute(place, "xml:id"),
                            X_SelectSingleNode(place, "tei:location/tei:geo[@decls=\"#dd\"]", KTxt));

  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  const XmlDocument doc = engine.ParseSource(source.text, false);
  if (!doc) return;
  // The tsl prefix is bound to the configured namespace, so the observation path below finds its
  // elements.
  doc.setProperty("SelectionNamespaces",
                  TEI_SELECTION_NAMESPACES + " xmlns:tsl=\"" + languageDescriptionNamespace() + "\"");
  struct Observation {
    std::string place, value;
  };
  std::vector<Observation> observations;
  // Each value's colour is its place in the sorted list of all values, so
  // one value has one colour on the map.
  std::map<QString, std::string> values;
  for (const XmlNode& observation : doc.selectNodes("//tsl:featureValueObservation")) {
    std::string place = X_SelectSingleNode(observation, "tei:settlement/@ref", KVal);
    // A settlement reference is preferred and a region reference stands in when there is none.
    // Observations with neither are skipped.
    if (place.empty()) place = X_SelectSingleNode(observation, "tei:region/@ref", KVal);
    if (place.empty()) continue;
    const std::string value = X_SelectSingleNode(observation, "tei:name[@type=\"featureValue\"]/@ref", KVal);
    // Values are collected case-folded, so spellings that differ only in case share one colour.
    // The first spelling is kept.
    if (!value.empty()) values.try_emplace(caseKey(value), value);
    observations.push_back({place, value});
  }
  std::string markers;
  for (const Observation& o : observations) {
    const size_t colon = o.place.find(':');
    // A reference such as "prefix:id" is looked up by the part after its first colon. A reference
    // without a colon is looked up under the empty key.
    const auto found = coordinates.find(colon == std::string::npos ? std::string() : o.place.substr(colon + 1));
    if (found == coordinates.end() || o.value.empty()) continue;
    // This filter compares the exact spelling, unlike the case-folded colour key.
    if (StrExists(featureType) && o.value != featureType) continue;
    const size_t blank = found->second.find(' ');
    const std::string lat = found->second.substr(0, blank);
    // The geo text "lat lng" is split at its first blank. Text without a blank gives an empty
    // longitude.
    const std::string lng = blank == std::string::npos ? std::string() : found->second.substr(blank + 1);
    // The position is the value's rank in the sorted map. For values {"a", "b", "c"}, "b" is at
    // position 1 and gets the second colour.
    const size_t position = static_cast<size_t>(std::distance(values.begin(), values.find(caseKey(o.value))));
    markers += "\r\n" + lat + " " + lng + " " + GetTypeColor(position);
  }
  // Markers are separated by CRLF, and the host is not called when nothing matched.
  if (!markers.empty()) engine.Host().AddGeoArrows(markers);
}

// ---------------------------------------------------------------- geo tags

void DoMorviZoteroGeoTags(MacroEngine& engine, const std::string& srcForm, const std::string& trgForm) {
  // Copies coordinates and place types from the list items of the source editor window into the
  // tag notes of the target editor's TEI text, then writes the text back. Both windows must exist,
  // or nothing is done.
  MacroHost& host = engine.Host();
  for (const std::string& caption : {srcForm, trgForm}) {
    if (!host.EditorExists(caption)) {
      engine.LogFor("no editor window \"" + caption + "\"");
      return;
    }
  }
  const XmlDocument doc = engine.ParseSource(host.EditorText(trgForm, true), true);
  if (!doc) return;
  std::map<QString, std::string> items;
  // Items are keyed by their case-folded display text, and the first of any duplicates is kept.
  for (const auto& [display, xml] : host.EditorListItems(srcForm)) items.try_emplace(caseKey(display), xml);
  const XmlNodeList notes = doc.selectNodes("//tei:note[@type=\"tag\"]");
  for (int n = 0; n < notes.length(); ++n) {
    // Progress is shown and host events are pumped every 100 notes.
    if (n % 100 == 0) {
      host.ShowLogProgress(ProgressText(n, notes.length()));
      host.Pump();
    }
    const XmlNode note = notes.item(n);
    const XmlNode name = note.selectSingleNode("tei:name");
    std::string tag = name.isNull() ? std::string() : name.text();
    if (NotStrExists(tag)) continue;
    if (const size_t colon = tag.find(':'); colon != std::string::npos) tag = tag.substr(colon + 1);
    // "place:Nairobi[1]" is cut to "Nairobi": first the part after the first colon is kept, then
    // the part before the first "[".
    if (const size_t bracket = tag.find('['); bracket != std::string::npos) tag = tag.substr(0, bracket);
    const XmlNode geo = note.selectSingleNode("tei:geo");
    const auto item = items.find(caseKey(tag));
    if (item == items.end()) {
      // Coordinates a note already has stay.
      if (!geo.isNull() && geo.text().empty()) geo.setText("???");
      continue;
    }
    const std::string type = ExtractStrBetween(item->second, "<name type=\"", "\"", false);
    // The type and coordinates are cut as raw text from the item's XML string, not parsed.
    const std::string coordinates = ExtractStrBetween(item->second, "<geo>", "</geo>", false);
    const size_t blank = coordinates.find(' ');
    const std::string lat = coordinates.substr(0, blank);
    const std::string lng = blank == std::string::npos ? std::string() : TrimBlanks(coordinates.substr(blank + 1));
    const std::string latDecimal = DMS2Decimal(lat), lngDecimal = DMS2Decimal(lng);
    // An empty result from either conversion counts as a failure.
    if (latDecimal.empty() || lngDecimal.empty()) {
      // Coordinates that do not convert are named; the note keeps what it has.
      engine.LogFor("coordinates not converted: \"" + coordinates + "\"");
      if (!geo.isNull() && geo.text().empty()) geo.setText("???");
      continue;
    }
    // A note without a geo element gets no coordinates but can still take the type.
    if (!geo.isNull()) geo.setText(latDecimal + " " + lngDecimal);
    if (!type.empty()) X_SetAttVal(name, "type", type);
  }
  // The whole document is written back even when no note changed.
  host.SetEditorText(trgForm, doc.xml(), std::string());
}

void ElementUpdate(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  // Only the type morviZoteroGeoTags is handled. Arguments 0 and 1 are the source and target
  // window captions.
  if (!UCTrimComp(a[2], "morviZoteroGeoTags")) {
    engine.LogFor("unknown type \"" + a[2] + "\"");
    return;
  }
  DoMorviZoteroGeoTags(engine, a[0], a[1]);
}

// ---------------------------------------------------------------- facsimile and entries

std::string fileUrl(const std::string& path) {
  // The result is a fully encoded file URL, in which a blank becomes "%20".
  return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

// Builds a TEI facsimile skeleton from the host's file list, with one surface per file carrying
// the descriptor "Cover", n "-" and an empty zone. The xml:base is the first file's folder.
void CreateFacsBook(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  std::vector<std::string> files;
  // Any other source is logged, and an empty facsimile is still written.
  if (a[0] == "{fileList}")
    files = engine.Host().FileList();
  else
    engine.LogFor("the source must be {fileList}");
  std::string base, surfaces;
  // The base folder comes from the first file only.
  const std::string folder = files.empty() ? std::string() : ExtractFileDirectory_(ScriptPath(files[0]));
  if (!files.empty()) base = fileUrl(folder + "/");
  for (size_t n = 0; n < files.size(); ++n) {
    // A file in the base folder gets its percent-encoded name, which resolves against xml:base.
    // Any other file gets a full file URL.
    const std::string file = ScriptPath(files[n]);
    // A file of the base folder by its name; any other by its own address.
    const std::string url =
        ExtractFileDirectory_(file) == folder
            ? QUrl::toPercentEncoding(QString::fromStdString(ExtractFileName_(file))).toStdString()
            : fileUrl(file);
    // Surface ids are zero-padded to four digits, so file 7 becomes sid_0007.
    surfaces += "\r\n<surface xml:id=\"sid_" + FormattedIntToStr_(static_cast<int64_t>(n), 4, '0') +
                "\" n=\"-\">\r\n  <fw type=\"descriptor\">Cover</fw>\r\n  <graphic url=\"" + MakeXmlAttributeSafe(url) +
                "\"/>\r\n  <zone></zone>\r\n</surface>";
  }
  const std::string text = "<facsimile xml:base=\"" + MakeXmlAttributeSafe(base) + "\">\r\n" + surfaces + "\r\n</facsimile>";
  Res2Target(engine, text, a[1], std::string(), std::string());
}

// An identifier that names a file inside the output folder and nowhere else.
bool safeFileId(const std::string& id) {
  // "a/b", "x..y" and "." are refused, while "entry_12" passes.
  return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
         id.find("..") == std::string::npos && id != ".";
}

// Writes each entry of an "entries" division and each cit of an "examples" division of the TEI
// dictionary in argument 0 to its own file <xml:id>.xml in the output folder of argument 1, each
// with an XML declaration.
void TeiDict2Entr(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string fn = ScriptPath(a[0]), outDir = OutputPath(a[1]);
  if (!FileExists_(fn)) {
    engine.LogFor("dictionary not found: " + fn);
    return;
  }
  // The folder is made before the loop, so every write has a place to go.
  EnsureDirectories(outDir, "isDir");
  XmlDocument doc = XmlDocument::create();
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  // White space is preserved so each written element keeps its layout.
  doc.setPreserveWhiteSpace(true);
  if (!doc.load(fn)) {
    engine.LogFor(fn + ": not well-formed: " + TrimBlanks(doc.parseError().reason));
    return;
  }
  // The entries of "entries" divisions and the examples of "examples"
  // divisions, in document order. One path with a predicate rather than a
  // union of two: libxml2 merges a union by comparing every node of one
  // side with every node of the other (half a minute for 100,000 elements).
  const XmlNodeList elements = doc.selectNodes(
      "//tei:div[@type=\"entries\" or @type=\"examples\"]/*"
      "[(self::tei:entry and ../@type=\"entries\") or (self::tei:cit and ../@type=\"examples\")]");
  // Ids already written. A later element with the same id is skipped.
  std::set<std::string> written;
  for (int k = 0; k < elements.length(); ++k) {
    engine.Host().ShowProgress(ProgressText(k, elements.length()));
    engine.Host().Pump();
    const XmlNode element = elements.item(k);
    // The id is trimmed before it is checked and used as a file name.
    const std::string id = TrimBlanks(X_SelectAttribute(element, "xml:id"));
    if (id.empty()) continue;
    if (!safeFileId(id)) {
      engine.LogFor("the xml:id \"" + id + "\" is no safe file name; not written");
      continue;
    }
    if (!written.insert(id).second) {
      engine.LogFor("the xml:id \"" + id + "\" occurs again; only the first is written");
      continue;
    }
    // Each element is written with all its descendants.
    WriteExportFile(MkPath_({outDir, id + ".xml"}), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + element.xml() + "\n");
  }
}

}  // namespace

// Registers the five export operations in the engine's table.
void RegisterExportOperations(MacroOperationTable& Table) {
  Table.ops[13] = ElementUpdate;
  Table.ops[36] = Table2Exb;
  Table.ops[51] = CreateFacsBook;
  Table.ops[142] = TeiDict2Entr;
  Table.ops[153] = PutShapesOnMap;
}

}  // namespace gs
