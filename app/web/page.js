// The page's part of the program: its address is the command line, what the program writes
// and how it ends are shown on the page.
//
//   drizel.html?zoom=2&colour=amber     --zoom=2 --colour=amber
//   drizel.html?no-welcome&800&600&0    --no-welcome 800 600 0
//   drizel.html?help                    --help, shown on the page
//   drizel.html?cpu=plain               the vector paths off (ZOLT_CPU_PATH), for comparisons
//
// A name with a value is an option with that value, a name alone is an option without one,
// and an item that does not begin with a letter is a positional value. The options that name
// windows of the desktop have no meaning in a page and are refused here.
var Module = typeof Module !== 'undefined' ? Module : {};

(function() {
  var desktopOnly = ['window', 'window-id', 'root'];
  var args = [];
  var environment = {};
  var refusal = '';
  var decode = function(text) { return decodeURIComponent(text.replace(/\+/g, ' ')); };
  location.search.substring(1).split('&').forEach(function(item) {
    if (item === '' || refusal) return;
    var equals = item.indexOf('=');
    var name = decode(equals < 0 ? item : item.substring(0, equals));
    var value = equals < 0 ? null : decode(item.substring(equals + 1));
    if (!/^[A-Za-z]/.test(name)) {
      args.push(name);
    } else if (name === 'cpu') {
      environment.ZOLT_CPU_PATH = value || '';
    } else if (desktopOnly.indexOf(name) >= 0) {
      refusal = 'drizel: option --' + name + ' has no meaning in a page; see drizel.html?help';
    } else {
      args.push(value === null ? '--' + name : '--' + name + '=' + value);
    }
  });

  var output = [];
  var errors = [];
  var status = function() { return document.getElementById('drizel-status'); };
  var show = function(text, refused) {
    var element = status();
    element.textContent = text;
    element.className = refused ? 'refused' : '';
    element.style.display = 'block';
  };
  var ended = function(code) {
    document.body.dataset.state = 'ended';
    document.body.dataset.exitCode = String(code);
    if (errors.length > 0) {
      show(errors.join('\n'), true);
    } else if (output.length > 0) {
      show(output.join('\n'), false);
    } else {
      show('The rain has stopped. Reload the page (F5) to start it again.', false);
    }
  };

  Module.arguments = args;
  Module.preRun = (Module.preRun || []).concat([function() {
    for (var name in environment) ENV[name] = environment[name];
  }]);
  Module.print = function(text) {
    output.push(text);
    console.log(text);
  };
  Module.printErr = function(text) {
    // The runtime's own notes are for the console only.
    if (!/^(warning|program exited)/.test(text)) errors.push(text);
    console.error(text);
  };
  Module.onRuntimeInitialized = function() { document.body.dataset.state = 'running'; };
  Module.onExit = ended;
  Module.onAbort = function(what) {
    document.body.dataset.state = 'ended';
    show('drizel: the program stopped: ' + what, true);
  };
  if (refusal) {
    Module.noInitialRun = true;
    Module.preRun.push(function() {
      errors.push(refusal);
      ended(2);
    });
  }
})();
