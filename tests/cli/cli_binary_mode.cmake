# zentab-codes.exe under Wine must pass every byte through unchanged: text-mode
# standard streams would turn CR LF into LF on input, LF into CR LF on output,
# and stop reading at Ctrl-Z. Its table and decode modes must write the same
# bytes as the native build, and so must its describe mode.
#   cmake -DEXE=zentab-codes.exe -DRUN=tools/wine-run -DWORK=dir -DVERSION=1.2.0
#         -DUNICODE_VERSION=15.0.0 -DFIXTURES=tests/render/fixtures -P cli_binary_mode.cmake
string(ASCII 13 cr)
string(ASCII 26 ctrl_z)
string(ASCII 9 tab)

function(run args input)
  file(WRITE ${WORK}/binary-in.txt "${input}")
  execute_process(COMMAND ${RUN} ${EXE} ${args}
    INPUT_FILE ${WORK}/binary-in.txt OUTPUT_FILE ${WORK}/binary-out.txt RESULT_VARIABLE status)
  set(status ${status} PARENT_SCOPE)
endfunction()

function(check args input expected_hex)
  run("${args}" "${input}")
  file(READ ${WORK}/binary-out.txt got HEX)
  if(NOT status EQUAL 0 OR NOT got STREQUAL expected_hex)
    message(FATAL_ERROR "${args}: exit ${status}, output ${got}, expected ${expected_hex}")
  endif()
endfunction()

function(check_text args input expected)
  run("${args}" "${input}")
  file(READ ${WORK}/binary-out.txt got)
  if(NOT status EQUAL 0 OR NOT got STREQUAL expected)
    message(FATAL_ERROR "${args}: exit ${status}, output [${got}], expected [${expected}]")
  endif()
endfunction()

set(text "A${cr}\n${ctrl_z}B")
# Every input byte coded: 41 0D 0A 1A 42 as "41 0D 0A 1A 42 ".
check("--type;ascii;--radix;hex" "${text}" "343120304420304120314120343220")
# Every byte copied: the output is the input.
check("--type;gbk" "${text}" "410d0a1a42")
# Codes back to bytes, among them a line feed and Ctrl-Z.
check("--decode;--type;ascii;--radix;hex" "0a 1A${cr}\nd6:d0" "0a1ad6d0")
check("--decode;--type;big5;--radix;hex" "A4A4 A440" "d6d0d2bb")
# One row per character, each ending in a bare line feed.
set(header "char${tab}ascii${tab}quwei${tab}gb2312${tab}big5${tab}gbk${tab}unicode${tab}utf8${tab}utf16${tab}gb18030\n")
check_text("--table;--radix;hex" "A${cr}"
  "${header}A${tab}41${tab}${tab}${tab}${tab}${tab}0041${tab}41${tab}4100${tab}\n\\r${tab}0D${tab}${tab}${tab}${tab}${tab}000D${tab}0D${tab}0D00${tab}\n")
check_text("--version" "" "zentab-codes ${VERSION}\nUnicode data ${UNICODE_VERSION}\n")
# The details of each character, the same bytes as the native build's: a
# few of each kind, and a sample of every block.
foreach(name describe describe_blocks)
  execute_process(COMMAND ${RUN} ${EXE} --describe INPUT_FILE ${FIXTURES}/${name}_input.txt
    OUTPUT_FILE ${WORK}/${name}-out.txt RESULT_VARIABLE status)
  file(SHA256 ${WORK}/${name}-out.txt got)
  file(SHA256 ${FIXTURES}/${name}_expected.txt expected)
  if(NOT status EQUAL 0 OR NOT got STREQUAL expected)
    message(FATAL_ERROR "--describe: exit ${status}, output differs from ${name}_expected.txt")
  endif()
endforeach()

# A reader that goes away: the run fails and says why, as on other systems.
string(REPEAT "A1 " 300000 big)
file(WRITE ${WORK}/binary-big.txt "${big}")
execute_process(COMMAND ${RUN} ${EXE} --type utf8 --radix bin INPUT_FILE ${WORK}/binary-big.txt
  COMMAND head -c 1 OUTPUT_QUIET ERROR_VARIABLE err RESULTS_VARIABLE statuses)
list(GET statuses 0 status)
if(NOT status EQUAL 1 OR NOT err STREQUAL "zentab-codes: cannot write: Broken pipe\n")
  message(FATAL_ERROR "closed pipe: exit ${status}, message [${err}]")
endif()

# A folder is refused with the reason that the native build gives.
file(MAKE_DIRECTORY ${WORK}/binary-folder)
execute_process(COMMAND ${RUN} ${EXE} binary-folder WORKING_DIRECTORY ${WORK}
  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT err STREQUAL "zentab-codes: cannot read binary-folder: Is a directory\n")
  message(FATAL_ERROR "folder: exit ${status}, message [${err}]")
endif()
