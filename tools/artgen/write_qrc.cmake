# Writes QRC: one <file> per file under ROOT, each at its path under ROOT.
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT files)
set(body "<RCC>\n  <qresource prefix=\"/\">\n")
foreach(f IN LISTS files)
  string(APPEND body "    <file alias=\"${f}\">${ROOT}/${f}</file>\n")
endforeach()
string(APPEND body "  </qresource>\n</RCC>\n")
file(WRITE "${QRC}" "${body}")
