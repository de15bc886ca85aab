# cmake -DHEAD=<svg> -DOUT=<png> -DCONVERT=<rsvg-convert> -P MakeIcon.cmake
# The program's icon: Tarvok's head from the cover's art, centred on a round
# badge in the cover's green, drawn at 256 x 256.
file(READ ${HEAD} head)
string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" head "${head}")
# The head keeps its own viewBox; as a nested <svg> it is scaled into its box.
string(REGEX MATCH "viewBox=\"[^\"]*\"" view_box "${head}")
string(REGEX REPLACE "<svg [^>]*>" "<svg x=\"28\" y=\"44\" width=\"200\" height=\"174\" ${view_box}>" head "${head}")
set(icon_svg ${OUT}.svg)
file(WRITE ${icon_svg}
"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">
  <circle cx=\"128\" cy=\"128\" r=\"124\" fill=\"#f4e7c5\" stroke=\"#5d8a3a\" stroke-width=\"8\"/>
${head}
</svg>
")
execute_process(COMMAND ${CONVERT} -w 256 -h 256 -o ${OUT} ${icon_svg} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "icon: rsvg-convert failed on ${icon_svg}")
endif()
