# Sourced by scripts/build and web/build-deps: how Debian's emscripten is run here.
#   CACHE  the web build's cache folder (build/web-deps)
# Emscripten's system libraries are prebuilt and frozen in Debian's package;
# a variant it still has to build goes to a copy of that cache of our own.
# Its JavaScript tools need Debian's node modules (acorn), which a Node.js
# from elsewhere does not look for by itself.
vesu_emscripten_env() {
  local cache=$1
  export EM_CACHE=$cache/emcache
  if [ ! -d "$EM_CACHE" ]; then mkdir -p "$cache" && cp -r /usr/share/emscripten/cache "$EM_CACHE"; fi
  export EM_FROZEN_CACHE=0
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}
