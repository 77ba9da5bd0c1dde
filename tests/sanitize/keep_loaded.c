/* Preloaded into the sanitized suite's programs only (scripts/sanitize.sh). Mesa unloads its
 * driver (dlclose) when a GL context goes, before LeakSanitizer looks at the heap at exit; the
 * driver's frames are then of an unknown module, which no suppression can name. Here dlclose
 * leaves every library loaded (the process ends soon after anyway), so the report names them. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
