// Where the editor starts when the command line names a folder or a relief file: the folder it
// runs in, and the relief to load there after the start-up.
#pragma once

#include <string>

struct StartPlace {
  std::string folder;
  std::string relief;  // a file name in folder; empty for none
};

// The place for a folder or an existing .rds file; false with the reason in error otherwise.
bool FindStartPlace(const std::string& argument, StartPlace& place, std::string& error);

// Makes the folder the working folder; false with the reason in error.
bool EnterFolder(const std::string& folder, std::string& error);
