# Packs skin/ into the resource archive (a zip) and a resource script that
# embeds it as resource 129 of type ZIPRES.
function(pos_add_skin_archive target)
  file(GLOB_RECURSE skin_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/skin ${CMAKE_SOURCE_DIR}/skin/*)
  set(zip ${CMAKE_CURRENT_BINARY_DIR}/skin.zip)
  list(TRANSFORM skin_files PREPEND ${CMAKE_SOURCE_DIR}/skin/ OUTPUT_VARIABLE skin_deps)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${skin_files}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/skin
    DEPENDS ${skin_deps}
    COMMENT "Packing the resource archive")
  add_custom_target(${target} DEPENDS ${zip})
  set(POS_SKIN_ZIP ${zip} PARENT_SCOPE)
endfunction()
