# Writes the SHA-256 of the built fan helper into a source file of the application, so the
# installation can refuse any other file. Run with -DHELPER=<helper> -DOUT=<source file>.
file(SHA256 "${HELPER}" digest)
set(text "// Generated from the fan helper built with this application.\nextern const char kFanHelperDigest[] = \"${digest}\";\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUT}" "${text}")
endif()
