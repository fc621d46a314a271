// The page's part of the program: its address is the command line, what the program writes
// and how it ends are shown on the page.
//
//   drizel.html?zoom=2&colour=amber     --zoom=2 --colour=amber
//   drizel.html?no-welcome&800&600&0    --no-welcome 800 600 0
//   drizel.html?help                    --help, shown on the page
//   drizel.html?cpu=plain               the vector paths off (ZOLT_CPU_PATH), for comparisons
//
// A name with a value is an option with that value, a name alone is an option without one (a
// one-letter name takes one dash), and an item that begins with neither a letter nor a dash
// (or with a dash and a digit, as a negative number) is a positional value. A name is the same option however many dashes come
// before it; the options that name windows of the desktop have no meaning in a page and are
// refused here, as is a lone "--", since positional values need none in an address.
var Module = typeof Module !== 'undefined' ? Module : {};

(function() {
  var desktopOnly = ['window', 'window-id', 'root'];
  var args = [];
  var environment = {};
  var refusal = '';
  var seeHelp = '; see drizel.html?help';
  var decode = function(text) { return decodeURIComponent(text.replace(/\+/g, ' ')); };
  var take = function(item) {
    var equals = item.indexOf('=');
    var name = decode(equals < 0 ? item : item.substring(0, equals));
    var value = equals < 0 ? null : decode(item.substring(equals + 1));
    if (!/^(-*[A-Za-z]|-+$)/.test(name)) {
      args.push(name);
      return;
    }
    var spelled = name;
    name = name.replace(/^-+/, '');
    if (name === '') {
      refusal = 'drizel: "' + spelled + '" has no meaning in a page' + seeHelp;
    } else if (name === 'cpu') {
      environment.ZOLT_CPU_PATH = value || '';
    } else if (desktopOnly.indexOf(name) >= 0) {
      refusal = 'drizel: option --' + name + ' has no meaning in a page' + seeHelp;
    } else {
      var option = (name.length === 1 ? '-' : '--') + name;
      args.push(value === null ? option : option + '=' + value);
    }
  };
  location.search.substring(1).split('&').forEach(function(item) {
    if (item === '' || refusal) return;
    try {
      take(item);
    } catch (error) {
      // decodeURIComponent's URIError: a "%" not followed by two hexadecimal digits, or
      // escapes that do not make UTF-8.
      refusal = 'drizel: the address has a malformed percent escape in "' + item + '"' + seeHelp;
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
    // A page has ?help where the desktop has --help.
    text = text.replace('; see drizel --help', seeHelp);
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
