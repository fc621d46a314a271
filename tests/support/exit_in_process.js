// The standard streams exchanged for a file and put back (exit_in_process.cpp): the file
// system under node keeps them apart from the files and copies none of them.
mergeInto(LibraryManager.library, {
  zolt_redirect_standard_stream__deps: ['$FS'],
  zolt_redirect_standard_stream: function(stream, descriptor) {
    Module.zoltStandardStreams = Module.zoltStandardStreams || {};
    Module.zoltStandardStreams[stream] = FS.streams[stream];
    FS.streams[stream] = Object.assign({}, FS.streams[descriptor], {fd: stream, position: 0});
  },
  zolt_restore_standard_stream__deps: ['$FS'],
  zolt_restore_standard_stream: function(stream) {
    FS.streams[stream] = Module.zoltStandardStreams[stream];
  }
});
