# Writes the site's index.html, SITE_PAGE, from the one-file page, PAGE: the
# same page, with links to the app's manifest and its icon, and a policy
# that lets in the manifest, the icons and the service worker, which the
# page registers when it finds the manifest's link.
file(READ "${PAGE}" html)
set(policy_end "base-uri 'none'")
set(title "<title>damagecalc</title>")
foreach(needed policy_end title)
  string(FIND "${html}" "${${needed}}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} lacks ${${needed}}")
  endif()
endforeach()
string(REPLACE "${policy_end}" "${policy_end}; manifest-src 'self'; img-src 'self'; worker-src 'self'" html "${html}")
string(REPLACE "${title}" "${title}\n<link rel=\"manifest\" href=\"manifest.webmanifest\">\n<link rel=\"icon\" href=\"icon.svg\">"
       html "${html}")
file(WRITE "${SITE_PAGE}" "${html}")
