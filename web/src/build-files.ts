// The files of this page's build. Each is asked for with the build in its
// address, so that a page still open when a newer build arrives keeps
// getting its own (see sw.ts).

// Put in by the build: the hash of the site's files.
declare const SITE_BUILD: string;
export const siteBuild: string = SITE_BUILD;

// A file of this build, by its name beside the page (or the worker).
export function buildFile(name: string): URL {
  const url = new URL(name, location.href);
  url.searchParams.set("build", siteBuild);
  return url;
}
