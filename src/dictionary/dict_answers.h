// Answers of the remote dictionary service as text, without a window: the
// records a query answer lists and the verdict of an identifier check.
#pragma once

#include <string>
#include <vector>

namespace gs::dict {

// One <result id=".." type="..">, a TAB and the record, of a query answer.
struct ResultRecord {
  // Empty when the result names none (the result is then shown as it is).
  std::string id;
  std::string type;
  // The record after the TAB, trimmed; empty without a TAB.
  std::string record;
  // The result element's XML as it came.
  std::string xml;
};

struct ResultsAnswer {
  // False when the answer is not well-formed; problem then names why.
  bool wellFormed = false;
  std::string problem;
  std::vector<ResultRecord> results;
};

// The results of a query answer in document order.
ResultsAnswer ReadResultsAnswer(const std::string& Answer);

// The answer of an identifier check: the first result element's number.
// Cancelled: the user cancelled the check while it waited.
enum class IdCheck { Free, Taken, CannotVerify, Cancelled };
IdCheck ReadIdCheckAnswer(const std::string& Answer);

}  // namespace gs::dict
