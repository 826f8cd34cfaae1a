// The program's own record of the temporary files it makes: a list of their full paths in the
// user's state folder (or the first of its fallbacks that can take it), read and changed under
// that folder's lock. A file is noted before it is made and forgotten once it has been renamed or
// removed, so that the sweep of abandoned temporary files touches only files that the program
// made, never a file of the user's that happens to have such a name.
#pragma once

#include <string>

namespace temporary_record {

void Note(const std::string& path);
void Forget(const std::string& path);
// Whether the program noted this file and has not forgotten it.
bool Noted(const std::string& path);

}  // namespace temporary_record
