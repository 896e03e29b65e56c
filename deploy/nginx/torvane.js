// The file query and the time service of Torvane Tokens' online service, for
// nginx's njs module. They answer as torvane-server does:
//
//   GET /v1/files/query.json?key=K&where={"name":"F"}
//       {"response":{"files":[{"url":"http://HOST/files/F"}]}} when F is a
//       regular file directly in the document root (not a symbolic link), an
//       empty "files" array when not; 401 for a wrong key, 400 for a where
//       value that is not such an object.
//   GET /time/now.asp?GK=G
//       "YYYY-MM-DD HH:MM:SS": local wall-clock time plus six hours (the game
//       subtracts six hours again); 401 for a wrong GUID.
//
// The key and the GUID come from the variables $torvane_app_key and
// $torvane_time_guid (keys.conf).

import fs from 'fs';

// The query string read as the development server reads it: pairs split at
// '&', a pair's key before its first '=' and its value after the last one,
// "%XX" and "%uXXXX" decoded, '+' read as a space; the first pair of a key
// counts. Values are decoded to bytes, then read as UTF-8.
function decode(s) {
    const bytes = [];
    const hex = /^[0-9A-Fa-f]+$/;
    for (let i = 0; i < s.length; i++) {
        const c = s[i];
        if (c === '%' && s[i + 1] === 'u' && hex.test(s.substr(i + 2, 4)) && s.substr(i + 2, 4).length === 4) {
            const utf8 = Buffer.from(String.fromCodePoint(parseInt(s.substr(i + 2, 4), 16)));
            for (let j = 0; j < utf8.length; j++) bytes.push(utf8[j]);
            i += 5;
        } else if (c === '%' && hex.test(s.substr(i + 1, 2)) && s.substr(i + 1, 2).length === 2) {
            bytes.push(parseInt(s.substr(i + 1, 2), 16));
            i += 2;
        } else if (c === '+') {
            bytes.push(32);
        } else {
            const utf8 = Buffer.from(c);
            for (let j = 0; j < utf8.length; j++) bytes.push(utf8[j]);
        }
    }
    return Buffer.from(bytes).toString();
}

function param(r, name) {
    const args = r.variables.args || '';
    const seen = {};
    const pairs = args.split('&');
    for (let i = 0; i < pairs.length; i++) {
        const pair = pairs[i];
        if (pair === '' || seen[pair]) continue;
        seen[pair] = true;
        const parts = pair.split('=');
        const key = parts[0];
        if (key === '') continue;
        const value = parts.length > 1 ? parts[parts.length - 1] : '';
        if (decode(key) === name) return decode(value);
    }
    return '';
}

// The name in a where value such as {"name":"and_status.txt"}, or null when
// the value is not such an object.
function nameFromWhere(where) {
    let doc;
    try {
        doc = JSON.parse(where);
    } catch (e) {
        return null;
    }
    if (doc === null || typeof doc !== 'object' || Array.isArray(doc)) return null;
    if (typeof doc.name !== 'string') return null;
    return doc.name;
}

// A plain file name: not empty, not "." or "..", no '/', backslash or NUL.
function isPlainName(name) {
    return name.length > 0 && name !== '.' && name !== '..' && !/[\/\\\0]/.test(name);
}

function isServedFile(root, name) {
    try {
        return fs.lstatSync(root + '/' + name).isFile();
    } catch (e) {
        return false;
    }
}

// Every byte of the name's UTF-8 except ASCII letters, digits and - . _ ~ as %XX.
function percentEncode(name) {
    const bytes = Buffer.from(name);
    let out = '';
    for (let i = 0; i < bytes.length; i++) {
        const c = bytes[i];
        const ch = String.fromCharCode(c);
        if (c < 128 && /[A-Za-z0-9._~-]/.test(ch)) {
            out += ch;
        } else {
            out += '%' + (c < 16 ? '0' : '') + c.toString(16).toUpperCase();
        }
    }
    return out;
}

function reply(r, status, type, body) {
    r.headersOut['Content-Type'] = type;
    r.return(status, body);
}

function query(r) {
    if (param(r, 'key') !== r.variables.torvane_app_key) {
        return reply(r, 401, 'text/plain', 'unauthorized\n');
    }
    const name = nameFromWhere(param(r, 'where'));
    if (name === null) {
        return reply(r, 400, 'text/plain', 'bad where\n');
    }
    const files = [];
    if (isPlainName(name) && isServedFile(r.variables.document_root, name)) {
        let host = r.headersIn.Host || '';
        if (!/^[A-Za-z0-9.:\[\]-]{1,255}$/.test(host)) {
            host = r.variables.server_addr + ':' + r.variables.server_port;
        }
        files.push({url: 'http://' + host + '/files/' + percentEncode(name)});
    }
    reply(r, 200, 'application/json', JSON.stringify({response: {files: files}}));
}

function two(n) {
    return (n < 10 ? '0' : '') + n;
}

function time(r) {
    if (param(r, 'GK') !== r.variables.torvane_time_guid) {
        return reply(r, 401, 'text/plain', 'unauthorized\n');
    }
    const t = new Date(Date.now() + 6 * 60 * 60 * 1000);
    reply(r, 200, 'text/plain',
          t.getFullYear() + '-' + two(t.getMonth() + 1) + '-' + two(t.getDate()) + ' ' +
          two(t.getHours()) + ':' + two(t.getMinutes()) + ':' + two(t.getSeconds()));
}

export default {query, time};
