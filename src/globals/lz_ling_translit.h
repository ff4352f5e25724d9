// Persian text from its scholarly Latin transliteration.
#pragma once

#include <QString>
#include <string>

// S (lower-case transliteration: ā, š, č, ž, ǧ, ḥ, ḫ, ṣ, ṭ, ẓ, ż, ġ, ẕ, ʕ,
// s̠, ọ; "˗" joins a suffix, "-" an ezafe or article) written in Persian
// letters, as UTF-8. Short vowels are written only where Persian writes
// them; a doubled letter gets a shadda. A character the rules do not know
// is written "#<code>(???) " so the user sees where they did not apply.
std::string Pers_Translit_2_Pers(const QString& S);
