# Writes OUTPUT from INPUT with the program's version: VERSION, and the commit
# when SOURCE_DIR is a git checkout of its own (a source tree unpacked inside
# some other repository must not take that one's commit). Run at every build so
# that a new commit shows; configure_file leaves OUTPUT untouched, and nothing
# is recompiled, while the text stays the same.
set(ONDREL_VERSION_TEXT "${VERSION}")
if(EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed EQUAL 0 AND commit)
        string(APPEND ONDREL_VERSION_TEXT " (git ${commit})")
    endif()
endif()
configure_file("${INPUT}" "${OUTPUT}" @ONLY)
