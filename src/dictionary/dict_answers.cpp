/*
 * Turns the remote dictionary service's text answers into data. A query answer is parsed into its
 * result elements, and an identifier-check answer into a verdict.
 */
#include "dict_answers.h"

#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace gs::dict {

ResultsAnswer ReadResultsAnswer(const std::string& Answer) {
  ResultsAnswer answer;
  const XmlDocument doc = X_CreateDoc_TX(Answer, true);
  if (!X_IsLoaded(doc) || doc.documentElement().isNull()) {
    const XmlParseError error = doc.parseError();
    // A parse failure leaves results empty; problem holds the parser's reason followed by line and
    // position, for example "reason (3,12)".
    answer.problem = error.reason + " (" + std::to_string(error.line) + "," + std::to_string(error.linepos) + ")";
    return answer;
  }
  answer.wellFormed = true;
  const XmlNodeList results = doc.selectNodes("//result");
  for (int i = 0; i < results.length(); ++i) {
    ResultRecord result;
    result.xml = results.item(i).xml();
    result.id = ExtractStrBetween(result.xml, "id=\"", "\"", false);
    result.type = ExtractStrBetween(result.xml, "type=\"", "\"", false);
    const size_t tab = result.xml.find('\t');
    // The part after the first TAB is trimmed and has "</result>" removed; for example <result
    // id="a">TAB <e/></result> gives <e/>.
    if (tab != std::string::npos) result.record = R_("</result>", "", TrimBlanks(result.xml.substr(tab + 1)));
    answer.results.push_back(std::move(result));
  }
  return answer;
}

IdCheck ReadIdCheckAnswer(const std::string& Answer) {
  if (NotStrExists(Answer)) return IdCheck::CannotVerify;
  const int64_t count = ::STI(TrimBlanks(X_SelectNode(Answer, "//result", KTxt)));
  // A count below zero gives CannotVerify, 0 gives Free and any larger count gives Taken; for
  // example " 2 " reads as 2, which is Taken.
  if (count < 0) return IdCheck::CannotVerify;
  return count > 0 ? IdCheck::Taken : IdCheck::Free;
}

}  // namespace gs::dict
