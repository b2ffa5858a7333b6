# Prints the size of the built stub against its budget (the size test fails
# when it is exceeded; the build only says so).
file(SIZE "${FILE}" size)
get_filename_component(name "${FILE}" NAME)
if(size GREATER BUDGET)
  message(WARNING "${name}: ${size} bytes, over the budget of ${BUDGET} bytes")
else()
  message(STATUS "${name}: ${size} bytes (budget ${BUDGET} bytes)")
endif()
