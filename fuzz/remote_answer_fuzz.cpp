// Feeds arbitrary bytes to the readers of the remote dictionary service's
// answers (query results, identifier checks, statistics), and checks what
// must hold: a well-formed answer lists results whose parts lie in their
// XML, a broken one says why and lists none.
#include <cstdint>
#include <string>

#include "dict_answers.h"
#include "dict_records.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const std::string header = in.Piece();
  const std::string answer = in.Rest();

  const gs::dict::ResultsAnswer results = gs::dict::ReadResultsAnswer(answer);
  if (!results.wellFormed) fuzz::Check(results.results.empty() && !results.problem.empty());
  for (const gs::dict::ResultRecord& r : results.results) {
    fuzz::Check(r.xml.find(r.id) != std::string::npos);
    fuzz::Check(r.xml.find(r.type) != std::string::npos);
    fuzz::Check(r.record.size() <= r.xml.size());
  }
  const gs::dict::IdCheck check = gs::dict::ReadIdCheckAnswer(answer);
  fuzz::Check(check == gs::dict::IdCheck::Free || check == gs::dict::IdCheck::Taken ||
              check == gs::dict::IdCheck::CannotVerify);
  (void)gs::dict::InsertStatistics(header, answer, "2024-01-01");
  return 0;
}
