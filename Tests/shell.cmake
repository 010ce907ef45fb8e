# The application itself, started headless: one screenshot per section, and the failure path.
add_executable(SnapshotCheck Tests/tools/SnapshotCheck.cpp)
target_link_libraries(SnapshotCheck PRIVATE Qt6::Core Qt6::Gui)

set(SHELL_SECTIONS
  overview processes performance gpu sensors network wifi battery
  sound displays devices keepAwake toggles
  storage ssd cleanup photos apps
  updates security threats startup ports macInfo history alerts
  checkup inspection backup stressTest troubleshooter shareCard
  fileTools
  settings)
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
