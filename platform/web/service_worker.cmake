# Writes the service worker from its template: the page's files and a version made of
# their contents, so that any change to the page is a new version for the browser.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DPAGE_DIR=... -DFILES="a;b;c" -P service_worker.cmake
set(digest "")
set(listed "")
foreach(f ${FILES})
  file(SHA256 ${PAGE_DIR}/${f} one)
  string(APPEND digest "${f} ${one}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "'${f}'")
endforeach()
string(SHA256 all "${digest}")
string(SUBSTRING ${all} 0 16 VERSION)
set(FILES "'./', ${listed}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
