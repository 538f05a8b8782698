# Writes the released sections of CHANGELOG.md as a Debian changelog, the
# form a package's changelog takes: cmake -DIN=CHANGELOG.md -DOUT=changelog -P this
file(STRINGS ${IN} lines ENCODING UTF-8)
set(out "")
set(entry "")
set(version "")
set(date "")
macro(finish_entry)
    if(version)
        # The section's own date, in the form Debian wants.
        execute_process(COMMAND date -u -d "${date}" "+%a, %d %b %Y 00:00:00 +0000"
                        OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE)
        string(APPEND out "kvirla (${version}) unstable; urgency=medium\n\n${entry}\n"
                          " -- Kvirla <kvirla@example.org>  ${stamp}\n\n")
    endif()
    set(entry "")
    set(version "")
endmacro()
foreach(line IN LISTS lines)
    if(line MATCHES "^## \\[([0-9][^]]*)\\] - ([0-9-]+)")
        finish_entry()
        set(version ${CMAKE_MATCH_1})
        set(date ${CMAKE_MATCH_2})
    elseif(line MATCHES "^## ")
        finish_entry() # an unreleased section stays out
    elseif(version AND line MATCHES "^- (.*)")
        string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
    elseif(version AND line MATCHES "^  +(.*)")
        string(APPEND entry "    ${CMAKE_MATCH_1}\n")
    endif()
endforeach()
finish_entry()
file(WRITE ${OUT} "${out}")
