# cmake -DSOURCE=<checkout> -DDESTINATION=<folder of the executable> -P copie_ressources.cmake
# file(COPY) skips files whose time and size are unchanged, so this is cheap.
file(MAKE_DIRECTORY ${DESTINATION})
if(IS_DIRECTORY ${SOURCE}/mains_defaut)
  file(COPY ${SOURCE}/mains_defaut DESTINATION ${DESTINATION})
endif()
if(IS_DIRECTORY ${SOURCE}/voix)
  file(COPY ${SOURCE}/voix DESTINATION ${DESTINATION} FILES_MATCHING PATTERN "*.wav")
endif()
if(EXISTS ${SOURCE}/data/kavrel_logo.png)
  file(COPY ${SOURCE}/data/kavrel_logo.png DESTINATION ${DESTINATION})
endif()
