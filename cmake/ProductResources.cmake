# The resources every program file of the installer carries besides its
# archive: the icon (src/product/app.ico, drawn by tools/skinart), the
# application manifest (administrator, per-monitor DPI, Common Controls 6,
# the supported Windows versions) and the version resource.
#
#   pos_product_resources(<target> [FILE_DESCRIPTION <text>] [AS_INVOKER])
#
# AS_INVOKER: the program asks for no administrator rights (the demo, which
# works on its simulated machine only).
#
# adds a generated resource script to <target>. The file names in the
# version resource follow the target's output name. The archive (resource
# 129 of type ZIPRES) stays a separate script: cmake/SkinArchive.cmake.
set(POS_PRODUCT_VERSION "2.1.1.0")
set(POS_PRODUCT_NAME "POS Printer Setup")
set(POS_COMPANY "POS Printer Setup project")
set(POS_COPYRIGHT "Copyright (C) 2026 POS Printer Setup project")

function(pos_product_resources target)
  cmake_parse_arguments(arg "AS_INVOKER" "FILE_DESCRIPTION" "" ${ARGN})
  set(POS_EXECUTION_LEVEL requireAdministrator)
  if(arg_AS_INVOKER)
    set(POS_EXECUTION_LEVEL asInvoker)
  endif()
  set(POS_FILE_DESCRIPTION "${POS_PRODUCT_NAME}")
  if(arg_FILE_DESCRIPTION)
    set(POS_FILE_DESCRIPTION "${arg_FILE_DESCRIPTION}")
  endif()
  get_target_property(POS_INTERNAL_NAME ${target} OUTPUT_NAME)
  if(NOT POS_INTERNAL_NAME)
    set(POS_INTERNAL_NAME ${target})
  endif()
  set(POS_ORIGINAL_FILENAME "${POS_INTERNAL_NAME}.exe")
  set(POS_MANIFEST_NAME "PosPrinterSetup.${POS_INTERNAL_NAME}")
  string(REPLACE "." "," POS_VERSION_COMMAS "${POS_PRODUCT_VERSION}")

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(POS_ICON_FILE ${CMAKE_SOURCE_DIR}/src/product/app.ico)
  set(POS_MANIFEST_FILE ${dir}/${POS_ORIGINAL_FILENAME}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/product/app.manifest.in ${POS_MANIFEST_FILE} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/product/app.rc.in ${dir}/app.rc @ONLY)
  set_source_files_properties(${dir}/app.rc PROPERTIES OBJECT_DEPENDS "${POS_ICON_FILE};${POS_MANIFEST_FILE}")
  target_sources(${target} PRIVATE ${dir}/app.rc)
endfunction()

# pos_split_debug_info(<target>): in a Release build, moves the debug
# information of <target> into <file>.debug beside it (kept for crash
# analysis; the program file names it in its .gnu_debuglink section, which
# gdb and addr2line follow) and strips the program file.
find_program(POS_OBJCOPY NAMES ${TOOLCHAIN_PREFIX}-objcopy objcopy REQUIRED)
function(pos_split_debug_info target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${POS_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${POS_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Stripping ${target}; debug information in $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
endfunction()
