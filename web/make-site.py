#!/usr/bin/env python3
"""Lays out the web build's site beside the program emscripten wrote there.

  make-site.py --source web/page --site build/web --catalogue CATALOGUE --icon-svg ICON.svg

Copies the page's files, puts the shelf's catalogue where the book asks for it
on its own origin (dlc/index.php, a JSON file, and dlc/res/ with the covers),
draws the icons the web app manifest names, fills the service worker's list of
files and its version (a digest of every file, so each new build replaces the
offline copy), and writes a gzip copy beside each file worth compressing, which
web/serve.py sends to browsers that take it.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

COMPRESSED = ('.html', '.js', '.css', '.wasm', '.data', '.json', '.php', '.webmanifest')
PAGE_FILES = ('index.html', 'app.js', 'page.css', 'manifest.webmanifest')
PROGRAM_FILES = ('vesutarvok.js', 'vesutarvok.wasm', 'vesutarvok.data')


def copy_catalogue(catalogue, site):
    dlc = os.path.join(site, 'dlc')
    shutil.rmtree(dlc, ignore_errors=True)
    os.makedirs(os.path.join(dlc, 'res'))
    shutil.copyfile(os.path.join(catalogue, 'index.json'), os.path.join(dlc, 'index.php'))
    for name in sorted(os.listdir(os.path.join(catalogue, 'res'))):
        shutil.copyfile(os.path.join(catalogue, 'res', name), os.path.join(dlc, 'res', name))


def draw_icons(svg, site):
    for size in (192, 512):
        out = os.path.join(site, 'icon-%d.png' % size)
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', out, svg], check=True)


def site_files(site):
    found = []
    for folder, _, names in os.walk(site):
        for name in names:
            if name.endswith('.gz') or name == 'sw.js':
                continue
            found.append(os.path.relpath(os.path.join(folder, name), site))
    return sorted(found)


def write_service_worker(source, site, files):
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        with open(os.path.join(site, name), 'rb') as f:
            digest.update(hashlib.sha256(f.read()).digest())
    # The shelf's files are asked afresh each time; the rest is kept from the install on.
    kept = ['./'] + [name for name in files if not name.startswith('dlc/')]
    with open(os.path.join(source, 'sw.js')) as f:
        text = f.read()
    text = text.replace('__VERSION__', digest.hexdigest()[:16]).replace('__FILES__', json.dumps(kept, indent=2))
    with open(os.path.join(site, 'sw.js'), 'w') as f:
        f.write(text)


def compress(site):
    for name in site_files(site) + ['sw.js']:
        if not name.endswith(COMPRESSED) and name != 'sw.js':
            continue
        path = os.path.join(site, name)
        with open(path, 'rb') as f, open(path + '.gz.tmp', 'wb') as out:
            with gzip.GzipFile(fileobj=out, mode='wb', compresslevel=9, mtime=0) as z:
                shutil.copyfileobj(f, z)
        os.replace(path + '.gz.tmp', path + '.gz')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--source', required=True)
    parser.add_argument('--site', required=True)
    parser.add_argument('--catalogue', required=True)
    parser.add_argument('--icon-svg', required=True)
    args = parser.parse_args()
    for name in PROGRAM_FILES:
        if not os.path.isfile(os.path.join(args.site, name)):
            sys.exit('make-site: %s is missing from %s (build the program first)' % (name, args.site))
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(args.source, name), os.path.join(args.site, name))
    copy_catalogue(args.catalogue, args.site)
    draw_icons(args.icon_svg, args.site)
    write_service_worker(args.source, args.site, site_files(args.site))
    compress(args.site)
    print('make-site: the book\'s site is in %s' % args.site)


if __name__ == '__main__':
    main()
