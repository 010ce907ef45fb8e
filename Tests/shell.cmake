# The application itself, started headless: one screenshot per section, and the failure path.
add_executable(SnapshotCheck Tests/tools/SnapshotCheck.cpp)
target_link_libraries(SnapshotCheck PRIVATE Qt6::Core Qt6::Gui)

# The sections, read from the section table itself, so a new section gets its test.
file(STRINGS ${CMAKE_SOURCE_DIR}/Core/Section.cpp SECTION_ROWS REGEX "^    {\"[a-zA-Z]+\", \"")
set(SHELL_SECTIONS "")
foreach(row IN LISTS SECTION_ROWS)
  string(REGEX REPLACE "^    {\"([a-zA-Z]+)\".*" "\\1" name "${row}")
  list(APPEND SHELL_SECTIONS ${name})
endforeach()
list(LENGTH SHELL_SECTIONS section_count)
if(NOT section_count EQUAL 34)
  message(FATAL_ERROR "Tests/shell.cmake found ${section_count} sections in Core/Section.cpp, expected 34")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Core/Section.cpp)
foreach(section IN LISTS SHELL_SECTIONS)
  add_test(NAME shell.snapshot.${section} COMMAND SnapshotCheck $<TARGET_FILE:Rurodida> ${section})
  set_tests_properties(shell.snapshot.${section} PROPERTIES TIMEOUT 90 LABELS shell)
endforeach()
add_test(NAME shell.snapshot.unwritable COMMAND SnapshotCheck $<TARGET_FILE:Rurodida> --unwritable)
set_tests_properties(shell.snapshot.unwritable PROPERTIES TIMEOUT 90 LABELS shell)

# The shell's window tests click through the sidebar.
find_package(Qt6 REQUIRED COMPONENTS Test)
if(TARGET MainViewTest)
  target_link_libraries(MainViewTest PRIVATE Qt6::Test)
endif()

add_test(NAME shell.handoff COMMAND ${CMAKE_SOURCE_DIR}/Tests/tools/handoff-test.sh $<TARGET_FILE:Rurodida>)
set_tests_properties(shell.handoff PROPERTIES TIMEOUT 60 LABELS shell)
