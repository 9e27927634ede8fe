# Writes the picture sheet of the journeys: index.html beside their end
# pictures, every picture with its name and the time it was taken, so that a
# person sees them all at once (a picture older than the others is one whose
# journey did not run this time).
#
# Input (-D): PICTURES, the folder of the pictures (build/journeys).

cmake_policy(VERSION 3.25)

if(NOT IS_DIRECTORY "${PICTURES}")
    file(MAKE_DIRECTORY "${PICTURES}")
endif()
file(GLOB pictures RELATIVE "${PICTURES}" "${PICTURES}/*.png")
list(SORT pictures CASE INSENSITIVE)
list(LENGTH pictures count)

set(cells "")
foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "\\.png$" "" name "${picture}")
    file(TIMESTAMP "${PICTURES}/${picture}" taken "%Y-%m-%d %H:%M:%S")
    string(APPEND cells
        "<figure id=\"${name}\"><a href=\"${picture}\"><img src=\"${picture}\" alt=\"${name}\" loading=\"lazy\"></a>"
        "<figcaption><a href=\"#${name}\">${name}</a> <span>${taken}</span></figcaption></figure>\n")
endforeach()

string(TIMESTAMP now "%Y-%m-%d %H:%M:%S")
file(WRITE "${PICTURES}/index.html"
"<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>Journey pictures</title>
<style>
body { font-family: sans-serif; margin: 1em; background: #f4f4f4; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(420px, 1fr)); gap: 1em; }
figure { margin: 0; padding: 0.5em; background: white; border: 1px solid #ccc; }
figure img { width: 100%; height: auto; border: 1px solid #ddd; }
figcaption { margin-top: 0.3em; font-weight: bold; }
figcaption span { font-weight: normal; color: #777; font-size: 0.85em; }
</style>
</head>
<body>
<h1>Journey pictures</h1>
<p>${count} end pictures of the journeys (tests/journeys), written by <code>ctest -L journeys</code>; this sheet ${now}. A click on a picture shows it at full size.</p>
<main>
${cells}</main>
</body>
</html>
")
