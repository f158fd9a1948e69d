# Packs skin/ and the driver package into the resource archive (a zip) that
# the program embeds as resource 129 of type ZIPRES.
#
# The printer maker's driver files are not in the repository. The driver
# tree (the content of driver/c15/ in the archive: Driver32/, Driver64/,
# IA64/, ARM64/, the .pcd/.hlp files, corvalen.cer, mqtspl.cat, the devcon
# tools) comes from the folder named by POS_DRIVER_PACKAGE_DIR. Without it
# an archive carries no driver files at all, and the configure step says so
# with a warning: such an installer can only report failed copies. Test and
# demo archives may ask for the generated placeholder package instead
# (TEST_PACKAGE); its files say in their first line that they are not drivers.
set(POS_DRIVER_PACKAGE_DIR "" CACHE PATH
    "Folder with the maker's driver package: the content of driver/c15/ in the resource archive")

# Writes the placeholder driver package (the maker's file names) into `dir`.
function(pos_write_test_driver_package dir)
  set(files corvalen.cer mqtspl.cat devcon32.exe devcon64.exe devconARM64.exe devconXP32.exe)
  foreach(width 58 80)
    list(APPEND files RX-POS${width}.pcd RX-POS${width}.hlp)
    foreach(arch Driver32 Driver64 IA64 ARM64)
      list(APPEND files ${arch}/PAGEPOS${width}LABELUI_TY.dll ${arch}/PAGEPOS${width}LABELUNI_TY.dll)
    endforeach()
  endforeach()
  foreach(f ${files})
    set(text "PLACEHOLDER ${f} -- generated for tests, not a printer driver\r\n")
    if(NOT EXISTS ${dir}/${f})
      file(WRITE ${dir}/${f} "${text}")
    endif()
  endforeach()
endfunction()

# pos_add_skin_archive(<target> [TEST_PACKAGE]): a target that builds the
# archive; its path is returned in POS_SKIN_ZIP, and the folder its driver
# tree came from (empty when it has none) in POS_SKIN_DRIVER_DIR.
function(pos_add_skin_archive target)
  cmake_parse_arguments(arg "TEST_PACKAGE" "" "" ${ARGN})
  file(GLOB_RECURSE skin_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/skin ${CMAKE_SOURCE_DIR}/skin/*)
  list(TRANSFORM skin_files PREPEND ${CMAKE_SOURCE_DIR}/skin/ OUTPUT_VARIABLE skin_deps)

  set(driver_dir "")
  if(POS_DRIVER_PACKAGE_DIR)
    if(NOT IS_DIRECTORY ${POS_DRIVER_PACKAGE_DIR})
      message(FATAL_ERROR "POS_DRIVER_PACKAGE_DIR (${POS_DRIVER_PACKAGE_DIR}) is not a folder")
    endif()
    set(driver_dir ${POS_DRIVER_PACKAGE_DIR})
  elseif(arg_TEST_PACKAGE)
    set(driver_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_test_driver_package)
    pos_write_test_driver_package(${driver_dir})
    message(STATUS "${target}: using the generated placeholder driver package (not drivers)")
  else()
    message(WARNING
      "\n*** ${target}: NO PRINTER DRIVER PACKAGE ***\n"
      "POS_DRIVER_PACKAGE_DIR is not set, so the resource archive holds no driver files.\n"
      "The installer built from it cannot install a printer driver: every file copy fails.\n"
      "Set -DPOS_DRIVER_PACKAGE_DIR=<folder with the maker's driver/c15 content> for a release.\n")
  endif()

  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${target}_content)
  set(members ${skin_files})
  set(copy_driver "")
  set(driver_deps "")
  if(driver_dir)
    file(GLOB_RECURSE driver_files CONFIGURE_DEPENDS RELATIVE ${driver_dir} ${driver_dir}/*)
    list(TRANSFORM driver_files PREPEND ${driver_dir}/ OUTPUT_VARIABLE driver_deps)
    list(TRANSFORM driver_files PREPEND driver/c15/)
    list(APPEND members ${driver_files})
    set(copy_driver COMMAND ${CMAKE_COMMAND} -E copy_directory ${driver_dir} ${stage}/driver/c15)
  endif()

  set(zip ${CMAKE_CURRENT_BINARY_DIR}/${target}.zip)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/skin ${stage}
    ${copy_driver}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${members}
    DEPENDS ${skin_deps} ${driver_deps}
    COMMENT "Packing the resource archive ${target}")
  add_custom_target(${target} DEPENDS ${zip})
  set(POS_SKIN_ZIP ${zip} PARENT_SCOPE)
  set(POS_SKIN_DRIVER_DIR "${driver_dir}" PARENT_SCOPE)
endfunction()
