# Writes the site's index.html, SITE_PAGE, from the one-file page, PAGE: the
# same page, with a link to the app's manifest and a policy that lets in the
# manifest and the service worker, which the page registers when it finds
# the link.
file(READ "${PAGE}" html)
set(policy_end "base-uri 'none'")
set(title "<title>damagecalc</title>")
foreach(needed policy_end title)
  string(FIND "${html}" "${${needed}}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} lacks ${${needed}}")
  endif()
endforeach()
string(REPLACE "${policy_end}" "${policy_end}; manifest-src 'self'; worker-src 'self'" html "${html}")
string(REPLACE "${title}" "${title}\n<link rel=\"manifest\" href=\"manifest.webmanifest\">"
       html "${html}")
file(WRITE "${SITE_PAGE}" "${html}")
