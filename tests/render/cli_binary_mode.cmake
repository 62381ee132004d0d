# zentab-codes.exe under Wine must pass every byte through unchanged: text-mode
# standard streams would turn CR LF into LF on input, LF into CR LF on output,
# and stop reading at Ctrl-Z.
#   cmake -DEXE=zentab-codes.exe -DRUN=tools/wine-run -DWORK=dir -P cli_binary_mode.cmake
string(ASCII 13 cr)
string(ASCII 26 ctrl_z)
file(WRITE ${WORK}/binary-in.txt "A${cr}\n${ctrl_z}B")

function(check args expected_hex)
  execute_process(COMMAND ${RUN} ${EXE} ${args}
    INPUT_FILE ${WORK}/binary-in.txt OUTPUT_FILE ${WORK}/binary-out.txt RESULT_VARIABLE status)
  file(READ ${WORK}/binary-out.txt got HEX)
  if(NOT status EQUAL 0 OR NOT got STREQUAL expected_hex)
    message(FATAL_ERROR "${args}: exit ${status}, output ${got}, expected ${expected_hex}")
  endif()
endfunction()

# Every input byte coded: 41 0D 0A 1A 42 as "41 0D 0A 1A 42 ".
check("--type;ascii;--radix;hex" "343120304420304120314120343220")
# Every byte copied: the output is the input.
check("--type;gbk" "410d0a1a42")
