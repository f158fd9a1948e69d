# Delay-import libraries for the system DLLs that the executable must not
# import statically (the loader would take a copy found beside the exe).
# Each library is made once at configure time from mingw-w64's own import
# library: its exports become a .def file, and dlltool builds a library whose
# calls load the DLL on first use, through the delay-load hook of
# platform/win32/system_library.cpp.
#
#   pos_delay_import(<target> <mingw import library name> <DLL file name>)
# defines the imported target <target> to link instead of the plain library.
#
# Every stub of the library is kept (ld -u): GNU ld drops the stub code of an
# import-library member when a call goes through the __imp_ pointer only
# (functions the headers declare dllimport, such as the common controls'),
# which would leave that delay-load slot pointing at address 0.
find_program(POS_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool dlltool REQUIRED)
find_program(POS_NM NAMES ${TOOLCHAIN_PREFIX}-nm nm REQUIRED)

function(pos_delay_import target library dll)
  find_library(import_lib_${library} NAMES lib${library}.a REQUIRED NO_CACHE)
  set(dir ${CMAKE_BINARY_DIR}/delay_imports)
  set(def ${dir}/${library}.def)
  set(out ${dir}/libdelayed_${library}.a)
  set(keep ${dir}/${library}.keep)
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${out} OR NOT EXISTS ${keep} OR ${import_lib_${library}} IS_NEWER_THAN ${out})
    execute_process(COMMAND ${POS_NM} ${import_lib_${library}} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    # "00000000 I __imp__Name@8" -> "Name@8" (32-bit names carry one more underscore).
    string(REGEX MATCHALL "I __imp__[^\r\n]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE "^I __imp__" "")
    list(REMOVE_DUPLICATES imports)
    list(JOIN imports "\n" exports)
    file(WRITE ${def} "LIBRARY \"${dll}\"\nEXPORTS\n${exports}\n")
    list(TRANSFORM imports PREPEND "-u _")
    list(JOIN imports "\n" undefined)
    file(WRITE ${keep} "${undefined}\n")
    execute_process(COMMAND ${POS_DLLTOOL} -m i386 -k -d ${def} -y ${out} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  # The plain library after it, for the data it carries besides the imports
  # (GDI+'s GUIDs); its import stubs are never reached, as every function
  # name is found first in the delay-import library.
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${out} INTERFACE_LINK_LIBRARIES ${library}
                                             INTERFACE_LINK_OPTIONS "-Wl,@${keep}")
endfunction()
