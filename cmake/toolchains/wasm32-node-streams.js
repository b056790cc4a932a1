// Under node with the real file system, Emscripten takes the standard streams
// for terminals and cannot say what they are. They are told here, before main,
// what node knows: a terminal or not, and (through /dev/std*) a pipe or a file.
Module['onRuntimeInitialized'] = function () {
  var tty = require('tty');
  ['/dev/stdin', '/dev/stdout', '/dev/stderr'].forEach(function (path, fd) {
    if (FS.streams[fd]) {
      FS.streams[fd].tty = tty.isatty(fd);
      FS.streams[fd].path = path;
    }
  });
};

// Emscripten gives the program an environment of its own defaults; the
// variables that set what a test does (NUMERAST_...) are taken from node's.
Module['preRun'] = [function () {
  if (typeof ENV === 'undefined') return;
  Object.keys(process.env).forEach(function (name) {
    if (name.indexOf('NUMERAST_') === 0) ENV[name] = process.env[name];
  });
}];
