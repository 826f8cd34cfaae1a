# Writes the service worker of a built page folder: its version is a hash of every file's name and
# content, and its list every file of the folder (the folder itself for its index.html), so that a
# build that changes any file is a new version.
#
#   cmake -DPAGE_DIR=build/web -DTEMPLATE=web/service_worker.js -P web/write_service_worker.cmake
if(NOT IS_DIRECTORY "${PAGE_DIR}" OR NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "PAGE_DIR must be the built page and TEMPLATE the worker's source")
endif()
file(GLOB_RECURSE page_files RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
list(REMOVE_ITEM page_files service_worker.js)
list(SORT page_files)
set(fingerprints "")
set(listed "'./'")
foreach(page_file ${page_files})
  file(SHA256 "${PAGE_DIR}/${page_file}" hash)
  string(APPEND fingerprints "${page_file} ${hash}\n")
  string(APPEND listed ", '${page_file}'")
endforeach()
string(SHA256 version "${fingerprints}")
string(SUBSTRING "${version}" 0 16 VRCHOVAR_PAGE_VERSION)
set(VRCHOVAR_PAGE_FILES "${listed}")
configure_file("${TEMPLATE}" "${PAGE_DIR}/service_worker.js" @ONLY)
