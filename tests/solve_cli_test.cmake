# Runs the numerast-solve binary (SOLVE) and checks its output and exit codes.

function(expect_lines expected)
  execute_process(COMMAND ${SOLVE} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL "${expected}")
    message(FATAL_ERROR "numerast-solve ${ARGN}: exit ${code}\nstdout:\n${out}\nstderr:\n${err}"
                        "\nexpected stdout:\n${expected}")
  endif()
endfunction()

function(expect_refusal)
  execute_process(COMMAND ${SOLVE} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT code EQUAL 2 OR NOT out STREQUAL "" OR NOT lines EQUAL 1)
    message(FATAL_ERROR "numerast-solve ${ARGN}: exit ${code}, stdout '${out}', stderr '${err}'")
  endif()
endfunction()

# stdout on a full disk: exit 1 and one line on stderr that says so.
function(expect_write_failure what)
  execute_process(COMMAND ${SOLVE} ${ARGN} RESULT_VARIABLE code OUTPUT_FILE /dev/full
                  ERROR_VARIABLE err)
  if(NOT code EQUAL 1
     OR NOT err STREQUAL "numerast-solve: cannot write ${what}: No space left on device\n")
    message(FATAL_ERROR "numerast-solve ${ARGN} > /dev/full: exit ${code}, stderr '${err}'")
  endif()
endfunction()

set(defaults
"((1+(2/3))*(4+56))
(((-1)+((23-4)*5))+6)
((-(1-((23-4)*5)))+6)
(-((1-((23-4)*5))-6))
(1+(((2+3)+4)*(5+6)))
(((-1)*2)+(((3*4)+5)*6))
((-1)*(2-(((3*4)+5)*6)))
((((((-1)*2)/3)+4)*5)*6)
((-1)*(2+((3-(4*5))*6)))
(((-1)*2)-((3-(4*5))*6))
((((-1)*((2/3)-4))*5)*6)
")
expect_lines("${defaults}" 123456 100)
expect_lines("((((((-1)*2)/3)+4)*5)*6)\n" --full-list 123456 100)
expect_lines("((-(1+2))+3)\n(((-1)-2)+3)\n((1+2)-3)\n(-((1+2)-3))\n((-1)-(2-3))\n" 123 0)
expect_lines("(-5)\n" 5 -5)
expect_lines("" 5 5)
expect_lines("((1+2)+3)\n((1*2)*3)\n" --count 3 1234567 6)
expect_lines("((1+2)+3)\n((1*2)*3)\n" -c 3 1234567 6)
# The order walk, and one worker against several, list the same lines.
expect_lines("${defaults}" --walk 123456 100)
execute_process(COMMAND ${SOLVE} --threads 1 1234567 100 OUTPUT_VARIABLE one_worker)
expect_lines("${one_worker}" --threads 3 1234567 100)
execute_process(COMMAND ${SOLVE} --threads 1 12345678 0 OUTPUT_VARIABLE one_worker)
expect_lines("${one_worker}" --threads 2 12345678 0)

# Exploring.
expect_lines("((1+2)+3)\n((1*2)*3)\n" --exact 123 6)
expect_lines("((1+2)+3)\t6\texact\n((1*2)*3)\t6\texact\n" --format tsv 123 6)
expect_lines("-1\t1\t(1-2)\n2\t1\t(1*2)\n3\t1\t(1+2)\n" --no-leading-minus 12 -1..3)
expect_lines("0\n" --unreached -- 12 -2..0)
expect_lines("{\"target\":-3,\"count\":2,\"line\":\"(-(1+2))\"}\n" --format json -- 12 -3..-3)
expect_lines("((1+2)+3)\n" --signs + 123 6)
execute_process(COMMAND ${SOLVE} --nearest 123 100 RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out STREQUAL "(12*3)\n"
   OR NOT err STREQUAL "numerast-solve: nothing reaches 100; nearest: 36\n")
  message(FATAL_ERROR "--nearest 123 100: exit ${code}, stdout '${out}', stderr '${err}'")
endif()
execute_process(COMMAND ${SOLVE} --summary 1234567 0 RESULT_VARIABLE code OUTPUT_QUIET
                ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT err MATCHES
   "^numerast-solve: 3921 lines \\(18 only within the tolerance\\), 31249 expressions tried, [0-9.]+ s\n$")
  message(FATAL_ERROR "--summary 1234567 0: exit ${code}, stderr '${err}'")
endif()

# The usual notation, the uncut digits, lines without an exact value.
expect_lines("(1+2/3)*(4+56)
-1+(23-4)*5+6
-(1-(23-4)*5)+6
-(1-(23-4)*5-6)
1+(2+3+4)*(5+6)
-1*2+(3*4+5)*6
-1*(2-(3*4+5)*6)
(-1*2/3+4)*5*6
-1*(2+(3-4*5)*6)
-1*2-(3-4*5)*6
-1*(2/3-4)*5*6
" --brackets minimal 123456 100)
expect_lines("1*2*3\t6\texact\n" --brackets minimal --format tsv --signs * 123 6)
expect_lines("{\"line\":\"-(1+2)\",\"value\":\"-3\",\"exact\":true}
{\"line\":\"-1-2\",\"value\":\"-3\",\"exact\":true}
" --brackets minimal --format json 12 -3)
expect_lines("-3\t2\t-(1+2)\n" --brackets minimal -- 12 -3..-3)
expect_lines("123\n" --uncut 123 123)
expect_lines("" 123 123)
expect_lines("123\t1\t123\n" --uncut 123 123..123)
execute_process(COMMAND ${SOLVE} --format tsv 98141411 0 OUTPUT_VARIABLE out)
string(FIND "${out}" "\n(9/(8/(((1/41)*41)-1)))\t\tapprox\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "--format tsv 98141411 0: no line without a value")
endif()
# Powers, exact only: single targets, minimal brackets with values, tables,
# --unreached and --nearest.
expect_lines("(2+2)\n(2*2)\n(2^2)\n((-2)^2)\n" --exact --signs +-*/^ 22 4)
expect_lines("2^3^2\t512\texact\n" --exact --signs ^ --brackets minimal --format tsv 232 512)
expect_lines("-4\t1\t-2^2\n4\t2\t2^2\n" --exact --signs ^ --brackets minimal -- 22 -4..4)
expect_lines("0\n1\n2\n3\n" --exact --signs ^ --unreached -- 22 0..3)
expect_lines("3\n5\n" --exact --signs ^ --no-leading-minus --unreached -- 22 3..5)
execute_process(COMMAND ${SOLVE} --exact --signs ^ --nearest 22 5 RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out STREQUAL "(2^2)\n((-2)^2)\n" OR NOT err MATCHES "nearest: 4\n")
  message(FATAL_ERROR "--exact --signs ^ --nearest 22 5: exit ${code}, stdout '${out}', stderr '${err}'")
endif()
# The last of a repeated option counts.
expect_lines("((1+2)+3)\n" --signs * --signs + 123 6)
# Summaries: one line is "1 line", and --nearest counts each expression once.
execute_process(COMMAND ${SOLVE} --summary --nearest 24 0 RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out STREQUAL "(2-4)\n((-2)+4)\n(-(2-4))\n" OR NOT err MATCHES
   "nearest: -2 and 2\nnumerast-solve: 3 lines \\(0 only within the tolerance\\), 9 expressions tried, ")
  message(FATAL_ERROR "--summary --nearest 24 0: exit ${code}, stdout '${out}', stderr '${err}'")
endif()
execute_process(COMMAND ${SOLVE} --summary 5 -5..5 RESULT_VARIABLE code OUTPUT_QUIET
                ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT err MATCHES "most ways: [a-z ]*-5 \\(1 line\\), ")
  message(FATAL_ERROR "--summary 5 -5..5: exit ${code}, stderr '${err}'")
endif()

expect_refusal(12a 5)
expect_refusal(123 5..3)
expect_refusal(--signs x 123 5)
expect_refusal(--format xml 123 5)
expect_refusal(--unreached 123 5)
expect_refusal(--nearest 123 1..5)
expect_refusal(--count 0 123 5)
expect_refusal(--count 4 123 5)
expect_refusal(1234567890 5)
expect_refusal(123 2147483648)
expect_refusal(123)
expect_refusal()
expect_refusal(--what 123 5)
expect_refusal(--count "" 123 5)
expect_refusal(--count= 1234 6)
expect_refusal(123 --5)
expect_refusal(--signs -- 1234 10)
expect_refusal(--brackets some 123 5)
expect_refusal(--signs +-*/^ 123 5)
expect_refusal(--signs ^ 123 1..5)

expect_write_failure("the results" 123456 100)
expect_write_failure("the results" --threads 2 12345678 0)
expect_write_failure("the output" --help)
expect_write_failure("the output" --version)
expect_write_failure("the results" -- 1234 -100..100)
expect_write_failure("the results" --unreached 1234 0..100000)
