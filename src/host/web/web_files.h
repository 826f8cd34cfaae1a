// The program's files in the page: the in-memory file system the program works on, kept in step
// with the browser's storage one file at a time by the page's store (web/storage.js). Each change
// the program makes to a kept file waits until the store's transaction has completed; a listing or
// a status first brings the files up to what the storage holds now, other pages' saves included.
#pragma once

namespace web_files {

// From now on the program's file calls go through the page's store.
void KeepInBrowserStorage();

}  // namespace web_files
