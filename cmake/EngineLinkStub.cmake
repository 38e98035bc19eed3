# cmake -DENGINE=exe -DNM=nm -DCC=cc -DSONAME=name -DOUTPUT=lib.so -P EngineLinkStub.cmake
#
# The linker will not take an executable as input, so game modules link against a stand-in: a shared library
# that defines every symbol the engine executable exports (empty bodies, never run) under the soname the
# engine executables carry. Linked with undefined symbols refused, a module that calls an engine function
# that does not exist fails to build; at run time its dependency on that soname is the running engine itself.
cmake_policy(VERSION 3.25)

execute_process(COMMAND ${NM} -D --defined-only -S --format=posix ${ENGINE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "Could not read the exported symbols of ${ENGINE}")
endif()

# Defined by the linker in every output, or the executable's own start-up: not part of the engine's interface.
set(reserved _edata _end __bss_start _IO_stdin_used _init _fini _start __data_start data_start main __dso_handle)

set(text ".text\n")
set(data ".data\n")
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line IN LISTS lines)
  string(REPLACE " " ";" fields "${line}")
  list(LENGTH fields count)
  if(count LESS 2)
    continue()
  endif()
  list(GET fields 0 name)
  list(GET fields 1 type)
  if(name IN_LIST reserved OR name MATCHES "@")
    continue()
  endif()
  set(binding .globl)
  if(type MATCHES "^[WVvw]$")
    set(binding .weak)
  endif()
  if(type MATCHES "^[TtWwi]$")
    string(APPEND text "${binding} \"${name}\"\n.type \"${name}\",@function\n\"${name}\": ret\n")
  elseif(type MATCHES "^[DdBbRrVvu]$")
    set(size 8)
    if(count GREATER 3)
      list(GET fields 3 hex)
      math(EXPR size "0x${hex}" OUTPUT_FORMAT DECIMAL)
      if(size LESS 1)
        set(size 1)
      endif()
    endif()
    string(APPEND data "${binding} \"${name}\"\n.type \"${name}\",@object\n.size \"${name}\",${size}\n\"${name}\": .zero ${size}\n")
  endif()
endforeach()

get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${OUTPUT}.s "${text}${data}")
execute_process(COMMAND ${CC} -shared -nostdlib -Wl,-soname,${SONAME} ${OUTPUT}.s -o ${OUTPUT}.new
                RESULT_VARIABLE cc_result ERROR_VARIABLE cc_error)
if(NOT cc_result EQUAL 0)
  message(FATAL_ERROR "Could not build the engine's link stub: ${cc_error}")
endif()
# Unchanged exports leave the stub's date alone, so modules relink only when the engine's interface moved.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
