# The statistics server's base address, a setting of the build: scheme and host, no path
# ("http://stats.example:8080"). Empty by default, so that a build sends its usage reports
# nowhere unless it is configured to; the reports are then built and logged only. Only one
# source of the game reads it, so only that source is rebuilt when it changes.
set(TAVOLIN_STATS_BASE "" CACHE STRING
    "Statistics server base address (scheme and host); empty: usage reports are not sent")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/net_log_tool.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}
    APPEND PROPERTY COMPILE_DEFINITIONS "TAVOLIN_STATS_BASE=\"${TAVOLIN_STATS_BASE}\"")
