# The AppStream metainfo, made at configure time from data/vrchovar.metainfo.xml.in and the newest
# entry of NEWS.md ("## VERSION (YYYY-MM-DD)" and its "- " lines), which must be the version of
# VERSION. After this file:
#   VRCHOVAR_APP_ID          the component's id, also the metainfo file's name
#   VRCHOVAR_METAINFO        ${CMAKE_BINARY_DIR}/metainfo/ID.metainfo.xml
#   VRCHOVAR_RELEASE_DATE    the date of the newest release
# VRCHOVAR_HOMEPAGE, the address the page's folder is served from, ends in "/"; the screenshots
# are under it.

# The id follows the domain of the project's contact address (COPYRIGHT).
set(VRCHOVAR_APP_ID invalid.vrchovar.Vrchovar)
set(VRCHOVAR_HOMEPAGE "https://vrchovar.invalid/" CACHE STRING
    "The address the page's folder is served from, ending in /")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS.md news_lines ENCODING UTF-8)
set(in_newest FALSE)
set(items "")
foreach(line IN LISTS news_lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    if(in_newest)
      break()
    endif()
    set(in_newest TRUE)
    set(newest_version ${CMAKE_MATCH_1})
    set(VRCHOVAR_RELEASE_DATE ${CMAKE_MATCH_2})
  elseif(in_newest AND line MATCHES "^- (.+)$")
    set(item "${CMAKE_MATCH_1}")
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(APPEND items "          <li>${item}</li>\n")
  endif()
endforeach()
if(NOT newest_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS.md's newest entry is '${newest_version}', VERSION says '${PROJECT_VERSION}'")
endif()
string(REGEX REPLACE "\n$" "" VRCHOVAR_RELEASE_ITEMS "${items}")
set(VRCHOVAR_METAINFO ${CMAKE_BINARY_DIR}/metainfo/${VRCHOVAR_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/vrchovar.metainfo.xml.in ${VRCHOVAR_METAINFO} @ONLY)
